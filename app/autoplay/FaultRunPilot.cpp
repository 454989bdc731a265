#include "app/autoplay/FaultRunPilot.h"

#include "app/autoplay/MediationWatch.h"
#include "app/autoplay/MenuPilot.h"
#include "mediation/Pivra.h"
#include "platform/engine/EngineModule.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/sdk/SandboxAds.h"

namespace {

class FaultRunModule;
FaultRunModule* pilot = nullptr;

class FaultRunModule final : public Rz::EngineModule {
  public:
    explicit FaultRunModule(int levels) : levels_(levels) {}
    ~FaultRunModule() override {
        if (pilot == this) pilot = nullptr;
    }

    void BeginFrame() override {
        if (finished_) return;
        if (MenuPilot::Failed()) return Finish("the bot found nothing to press");
        Pivra* p = Pivra::Instance();
        const double now = Rz::Time::RealTime();
        if (!p || !p->IsInitialized()) {
            if (now > 120) Finish("the mediation did not start within 120 s");
            return;
        }
        watch_.Frame(*p, now);
        const int played = LevelsPlayed();
        if (played != played_) {
            played_ = played;
            Rz::Log::Info("FaultRun: level " + std::to_string(played_) + " of " +
                          std::to_string(levels_) + " done");
        }
        // Whether ads are still shown after a fault needs a level end after it: a fault met at
        // the last asked level end lets the bot play on, a few levels at most, until one shows.
        const bool judged = watch_.Faults() == 0 || watch_.ShownAfterFirstFault() > 0 ||
                            played_ >= levels_ + kExtraLevels;
        // The last level end's ad has gone and the background ads are back.
        if (played_ >= levels_ && judged && !Rz::SandboxAds::ActiveOverlay() &&
            !p->CurrentShow().active && !p->pauseBackgroundAds)
            Finish("");
    }

    std::string Result() const {
        return "{\"faultRun\":{\"levels\":" + std::to_string(played_) +
               ",\"finished\":" + (finished_ ? "true" : "false") + "," + watch_.Fields() + "}}";
    }
    bool Passed() const { return finished_ && played_ >= levels_ && watch_.Clean(); }
    bool finished_ = false;

  private:
    // The whole-game bot's lines of finished levels (the tutorials' lines are not levels).
    static int LevelsPlayed() {
        int n = 0;
        for (const auto& line : MenuPilot::Lines())
            if (line.rfind("{\"mode\":", 0) == 0) ++n;
        return n;
    }
    void Finish(const std::string& why) {
        if (!why.empty()) watch_.NoteStuck(why);
        finished_ = true;
        Rz::Log::Info("FaultRun: finished");
    }

    static constexpr int kExtraLevels = 3;
    int levels_;
    int played_ = 0;
    MediationWatch watch_;
};

}  // namespace

void FaultRunPilot::Install(Rz::Engine& engine, int levels) {
    pilot = &engine.AddModule(std::make_unique<FaultRunModule>(levels));
}

bool FaultRunPilot::Finished() {
    return pilot && pilot->finished_;
}

std::string FaultRunPilot::ResultLine() {
    return pilot ? pilot->Result() : std::string("{\"faultRun\":null}");
}

bool FaultRunPilot::Passed() {
    return pilot && pilot->Passed();
}
