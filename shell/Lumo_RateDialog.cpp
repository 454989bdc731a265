/*
 * Keeps one rating dialog for the run and takes the player from stars to a sent review. The two
 * popup calls reuse that dialog or have Create build it, and Create runs Init before a panel is
 * shown, so the controls are wired by then. A submitted rating under four leads to the feedback
 * form, while a higher one raises OnGoodRating and is sent at once. Both routes end in the Submit
 * coroutine, which posts the data and reports the result in a toast. The steps share
 * currentRating, skipRating and skipFeedback, so these must be set before the step that reads
 * them.
 */
#include "shell/Lumo_RateDialog.h"

#include <cmath>

#include "core/HudWidgets.h"
#include "platform/engine/Log.h"
#include "platform/packages/NativeServices.h"
#include "platform/serialize/Resources.h"
#include "platform/services/Crypto.h"
#include "platform/services/Device.h"
#include "platform/services/Http.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "project/EventsManager.h"
#include "project/LumoSettings.h"
#include "project/SharedConstants.h"
#include "project/SharedUtils.h"
#include "shell/NotificationSystem.h"

using VornikGames::Lumo::Settings::LumoSettings;
using VornikGames::Shared::SharedUtils;
using Source = SharedUtils::MessageSource;
using Type = SharedUtils::MessageTypes;

namespace {

// The reference is a function-local static, so it is built on the first call and does not depend
// on the initialisation order of other globals.
Rz::Ref<Lumo_RateDialog>& TheDialog() {
    static Rz::Ref<Lumo_RateDialog> dialog;
    return dialog;
}

// The path constant must keep its "{0}": find would otherwise return npos and replace would throw
// std::out_of_range.
std::string PrefabPath() {
    std::string path = RateSystem::kPrefabPath;
    path.replace(path.find("{0}"), 3, VornikGames::Shared::ToString(SharedUtils::GameOrientation));
    return path;
}

// Makes the dialog from its template; null (logged) when there is none.
Lumo_RateDialog* Create(const char* missingLine) {
    const std::string path = PrefabPath();
    Rz::GameObject* prefab = Rz::Resources::LoadPrefab(path);
    Lumo_RateDialog* dialog = prefab ? prefab->GetComponent<Lumo_RateDialog>() : nullptr;
    // The component is checked on the prefab itself, before Instantiate, so a template without it
    // leaves no stray object behind.
    if (!prefab || !dialog) {
        SharedUtils::Log(std::string(missingLine) + path, Source::Lumo, Type::Error);
        return nullptr;
    }
    Rz::GameObject& go = Rz::Instantiate(*prefab);
    Rz::DontDestroyOnLoad(go);
    auto* made = go.GetComponent<Lumo_RateDialog>();
    TheDialog() = Rz::Ref<Lumo_RateDialog>(made);
    made->Init();
    return made;
}

// An empty reference and an object without the component both give null, so callers need just one
// check before they use the widget.
template <class W>
W* Widget(const Rz::Ref<Rz::GameObject>& ref) {
    Rz::GameObject* go = ref.Get();
    return go ? go->GetComponent<W>() : nullptr;
}

}  // namespace

Rz::Event<>& RateSystem::OnGoodRating() {
    static Rz::Event<> event;
    return event;
}

Rz::Event<>& RateSystem::OnFeedbackSubmitted() {
    static Rz::Event<> event;
    return event;
}

Lumo_RateDialog* RateSystem::Dialog() {
    return TheDialog().Get();
}

void RateSystem::ShowRatePopup() {
    if (auto* dialog = Dialog()) {
        dialog->ShowRateDialog();
        return;
    }
    Lumo_RateDialog* dialog = Create("Rate Dialogue prefab not found at path: ");
    if (!dialog) return;
    dialog->ShowRateDialog();
    // The handler is attached when this call creates the dialog, not on each opening, so repeated
    // popups do not stack up store page calls. Clear also drops handlers that other code added
    // earlier.
    OnGoodRating().Clear();
    OnGoodRating().Add([] { ShowNativeRatePopup(); });
    SharedUtils::Log("Rate Dialogue Loaded", Source::Lumo, Type::Info);
}

void RateSystem::ShowFeedbackPopup() {
    if (auto* dialog = Dialog()) {
        // Passing true marks the form as opened without a rating step, which makes its skip button
        // close the dialog without sending anything.
        dialog->ShowFeedbackDialog(true);
        return;
    }
    Lumo_RateDialog* dialog = Create("Feedback Dialogue prefab not found at path: ");
    if (!dialog) return;
    dialog->ShowFeedbackDialog(true);
    SharedUtils::Log("Feedback Dialogue Loaded", Source::Lumo, Type::Info);
}

void RateSystem::ShowNativeRatePopup() {
    Rz::Native::OpenStorePage(LumoSettings::GetRateUsURL());
}

std::string RateSystem::GenerateRandomUserId() {
    const std::string alphabet = chars;
    // Gives 32 characters, one per random byte. The alphabet has 62 entries, so a byte of 65
    // becomes 65 % 62 = 3, which is 'D'.
    std::vector<uint8_t> bytes = Rz::Crypto::SecureRandom(32);
    std::string id;
    for (uint8_t b : bytes)
        id += alphabet[b % alphabet.size()];
    return id;
}

// Runs once per created dialog. Later openings rely on the listeners set here, which capture this
// and so must not outlive the dialog.
void Lumo_RateDialog::Init() {
    if (auto* slider = Widget<Rz::Slider>(ratingSlider)) {
        slider->onValueChanged.RemoveAllListeners();
        slider->onValueChanged.AddListener([this](float v) { OnRatingChanged(v); });
        // The new listener has not run for the value the slider already holds, so the rating and
        // the stars are brought in line by hand.
        OnRatingChanged(slider->Value());
    }
    if (auto* input = Widget<Rz::InputField>(reviewInputField)) {
        input->onValueChanged.RemoveAllListeners();
        input->onValueChanged.AddListener([this](std::string text) {
            if (auto* b = Widget<Rz::Button>(submitFeedbackButton)) b->interactable = !text.empty();
        });
    }
    HudWidgets::SetOnlyClickAction(submitratingButton.Get(), [this] { SubmitRating(); });
    HudWidgets::SetOnlyClickAction(closeRateButton.Get(), [this] { CloseRateDialog(); });
    HudWidgets::SetOnlyClickAction(submitFeedbackButton.Get(), [this] { SubmitFeedback(); });
    HudWidgets::SetOnlyClickAction(skipFeedbackButton.Get(), [this] { SkipFeedback(); });
    HudWidgets::SetOnlyClickAction(closeFeedbackButton.Get(), [this] { CloseFeedbackDialog(); });
    for (auto* panel : {&bgPanel, &ratingPanel, &feedbackPanel, &loaderObject, &rateButton})
        HudWidgets::SetActive(panel->Get(), false);
    // The id is made once and saved at once, so later runs send the same one with their reviews.
    if (!Rz::Prefs::HasKey("UserId")) {
        Rz::Prefs::SetString("UserId", RateSystem::GenerateRandomUserId());
        Rz::Prefs::Save();
    }
    userId = Rz::Prefs::GetString("UserId");
}

void Lumo_RateDialog::OnRatingChanged(float value) {
    // In the default rounding mode halves go to the even number: 2.5 becomes 2, while 3.5 becomes
    // 4 and so counts as a good rating.
    currentRating = static_cast<int>(std::nearbyint(value));
    DrawStars();
}

// Star i is filled while i is below the rating, so a rating of 3 fills indexes 0, 1 and 2. Entries
// without an image are skipped.
void Lumo_RateDialog::DrawStars() {
    for (size_t i = 0; i < starImages.size(); ++i)
        if (auto* img = Widget<Rz::Image>(starImages[i]))
            img->color = static_cast<int>(i) < currentRating ? filledStar : defaultStar;
}

std::string Lumo_RateDialog::ReviewText() const {
    const Rz::GameObject* go = reviewInputField.Get();
    const auto* input = go ? go->GetComponent<Rz::InputField>() : nullptr;
    return input ? input->GetText() : std::string();
}

void Lumo_RateDialog::ShowRateDialog() {
    // Starts from the last rating the server accepted, or 0 when there is none.
    currentRating = Rz::Prefs::GetInt("Rating", 0);
    if (auto* input = Widget<Rz::InputField>(reviewInputField)) input->SetTextWithoutNotify("");
    // Setting the value without notice keeps OnRatingChanged from running, which is why DrawStars
    // is called explicitly below.
    if (auto* slider = Widget<Rz::Slider>(ratingSlider))
        slider->SetValueWithoutNotify(static_cast<float>(currentRating));
    DrawStars();
    HudWidgets::SetActive(loaderObject.Get(), false);
    HudWidgets::SetActive(bgPanel.Get(), true);
    HudWidgets::SetActive(ratingPanel.Get(), true);
    HudWidgets::SetActive(feedbackPanel.Get(), false);
    EventsManager::GenericDesignEvent("rateus_open");
}

void Lumo_RateDialog::ShowFeedbackDialog(bool skip) {
    // The text listener reacts only to edits, so the button state has to be worked out from the
    // present text each time the form opens.
    if (auto* b = Widget<Rz::Button>(submitFeedbackButton)) b->interactable = !ReviewText().empty();
    HudWidgets::SetActive(loaderObject.Get(), false);
    HudWidgets::SetActive(bgPanel.Get(), true);
    HudWidgets::SetActive(feedbackPanel.Get(), true);
    HudWidgets::SetActive(ratingPanel.Get(), false);
    skipRating = skip;
    EventsManager::GenericDesignEvent("feedback_open");
}

void Lumo_RateDialog::SubmitRating() {
    SharedUtils::Log("Current Rating: " + std::to_string(currentRating), Source::Lumo, Type::Info);
    if (currentRating < 4) {
        // Closing comes first because it hides bgPanel, which the feedback form shares and
        // switches on again. In the reverse order the form would lose its background.
        CloseRateDialog();
        ShowFeedbackDialog(false);
    } else {
        // Submit reads this flag to close the panels straight away instead of showing the loader,
        // so it is set before the submission starts.
        skipFeedback = true;
        RateSystem::OnGoodRating().Raise();
        SubmitFeedback();
    }
    EventsManager::GenericDesignEvent("rateus_submited");
}

// Skipping the text still sends a changed rating: with 0 saved and 2 chosen, the 2 is submitted.
// If the saved rating is already 2, or the form was opened without a rating step, the panels just
// close.
void Lumo_RateDialog::SkipFeedback() {
    if (!skipRating && Rz::Prefs::GetInt("Rating", 0) != currentRating) {
        skipFeedback = true;
        SubmitFeedback();
    } else {
        CloseBoth();
    }
}

void Lumo_RateDialog::CloseRateDialog() {
    HudWidgets::SetActive(loaderObject.Get(), false);
    HudWidgets::SetActive(ratingPanel.Get(), false);
    HudWidgets::SetActive(bgPanel.Get(), false);
    EventsManager::GenericDesignEvent("rateus_close");
}

void Lumo_RateDialog::CloseFeedbackDialog() {
    HudWidgets::SetActive(loaderObject.Get(), false);
    HudWidgets::SetActive(feedbackPanel.Get(), false);
    HudWidgets::SetActive(bgPanel.Get(), false);
    // Clearing without notice leaves the submit button as it was; ShowFeedbackDialog sets it again
    // at the next opening.
    if (auto* input = Widget<Rz::InputField>(reviewInputField)) input->SetTextWithoutNotify("");
    EventsManager::GenericDesignEvent("feedback_close");
}

void Lumo_RateDialog::CloseBoth() {
    CloseRateDialog();
    CloseFeedbackDialog();
}

void Lumo_RateDialog::SubmitFeedback() {
    StartCoroutine(Submit());
}

Rz::Routine Lumo_RateDialog::Submit() {
    // Both values are copied before anything closes, because CloseBoth empties the input field and
    // the review would be gone by the time the request is built. The copy also makes the rating
    // saved later the one that was sent.
    const int rating = currentRating;
    const std::string review = ReviewText();
    SharedUtils::Log("Submitting Rating: " + std::to_string(rating) + " Feedback: " + review,
                     Source::Lumo, Type::Info);
    if (skipFeedback)
        CloseBoth();
    else
        HudWidgets::SetActive(loaderObject.Get(), true);
    const int32_t projectId = LumoSettings::GetProjectID();
    if (projectId == -1) {
        SharedUtils::Log("Project Id hasn't been assigned. Please sync this project !",
                         Source::Lumo, Type::Error);
        // Nothing can be sent: say so rather than leave the loader spinning.
        CloseBoth();
        NotificationSystem::ShowToast("Failed. Try again Later !", NotificationType::Error,
                                      NotificationPosition::Bottom);
        co_return;
    }
    // Each query value is escaped so that a space or '&' in it cannot split or break the query
    // string. The rating and the review go in the form instead.
    const std::string url =
        SharedUtils::CoreUrl() + VornikGames::Shared::SharedConstants::ADD_REVIEW +
        "?pid=" + Rz::Http::EscapeURL(std::to_string(projectId)) + "&platform=" +
        Rz::Http::EscapeURL(VornikGames::Shared::ToString(LumoSettings::GetPlatform())) +
        "&version=" + Rz::Http::EscapeURL(Rz::Device::AppVersion());
    auto request =
        Rz::Http::PostForm(url, {{"rating", std::to_string(rating)}, {"review", review}},
                           {{"signature", LumoSettings::GetSignature()}, {"userid", userId}});
    submitting_ = true;
    // The wait condition captures a plain pointer. It stays valid because request lives in the
    // coroutine's frame until after the wait.
    Rz::HttpRequest* pending = request.get();
    co_await Rz::Wait::Until([pending] { return pending->IsDone(); });
    submitting_ = false;
    switch (request->Result()) {
        case Rz::HttpResult::Success:
            RateSystem::OnFeedbackSubmitted().Raise();
            NotificationSystem::ShowToast(
                skipFeedback ? "Thank you for your rating." : "Thank you for your feedback.",
                NotificationType::Info, NotificationPosition::Bottom);
            // Saved only after the server's success, so a failed send leaves the old rating in
            // place and SkipFeedback still sees a difference to submit.
            Rz::Prefs::SetInt("Rating", rating);
            Rz::Prefs::Save();
            SharedUtils::Log("Feedback submitted successfully", Source::Lumo, Type::Info);
            EventsManager::GenericDesignEvent("feedback_submitted");
            CloseBoth();
            break;
        case Rz::HttpResult::ConnectionError:
            SharedUtils::Log("Error while submitting feedback: " + request->Error(), Source::Lumo,
                             Type::Error);
            CloseBoth();
            NotificationSystem::ShowToast("Failed. Try again Later !", NotificationType::Error,
                                          NotificationPosition::Bottom);
            break;
        case Rz::HttpResult::ProtocolError:
            NotificationSystem::ShowToast("Failed. Try again Later !", NotificationType::Error,
                                          NotificationPosition::Bottom);
            SharedUtils::Log("Error while submitting feedback: " + request->Error(), Source::Lumo,
                             Type::Error);
            CloseBoth();
            break;
        default:
            break;
    }
}
