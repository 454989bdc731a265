#pragma once
// The analytics adapters' common handling of the five ad formats: each format's event goes
// to one AdEvent with the format, which the adapter turns into its service's events.

#include "analytics/PivraAdEvents.h"
#include "mediation/PivraAnalyticsAdapter.h"

class PivraAdEventAdapter : public PivraAnalyticsAdapter {
  public:
    void AppOpenEvent(const std::string& t, const std::string& p) override {
        AdEvent(PivraAdEvents::Format::AppOpen, t, p);
    }
    void BannerEvent(const std::string& t, const std::string& p) override {
        AdEvent(PivraAdEvents::Format::Banner, t, p);
    }
    void MRECEvent(const std::string& t, const std::string& p) override {
        AdEvent(PivraAdEvents::Format::Mrec, t, p);
    }
    void InterstitialEvent(const std::string& t, const std::string& p) override {
        AdEvent(PivraAdEvents::Format::Interstitial, t, p);
    }
    void RewardedVideoEvent(const std::string& t, const std::string& p) override {
        AdEvent(PivraAdEvents::Format::RewardedVideo, t, p);
    }

  protected:
    virtual void AdEvent(PivraAdEvents::Format format, const std::string& eventType,
                         const std::string& placement) = 0;
};
