#pragma once
// The in-game rating dialog and its static entry point. The player picks stars with a slider;
// four or more open the store's rating page and record the rating on the project-configuration
// server; fewer open a feedback form whose text goes to the same server ("/review/add"). The
// dialog is made on first use from the template "Prefabs/Rate-Dialog (<orientation>)" and
// lives for the rest of the run.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

class Lumo_RateDialog;

class RateSystem {
  public:
    static constexpr const char* chars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static constexpr const char* kPrefabPath = "Prefabs/Rate-Dialog ({0})";

    // Raised by a rating of four or more (the shown dialog opens the store's rating page).
    static Rz::Event<>& OnGoodRating();
    // Raised when the server accepted a submission.
    static Rz::Event<>& OnFeedbackSubmitted();

    static void ShowRatePopup();
    static void ShowFeedbackPopup();
    static void ShowNativeRatePopup();
    static std::string GenerateRandomUserId();
    // The dialog, when it was made.
    static Lumo_RateDialog* Dialog();
};

class Lumo_RateDialog : public Rz::Behaviour {
    RZ_COMPONENT(Lumo_RateDialog)

    Rz::Ref<Rz::GameObject> bgPanel, ratingPanel, feedbackPanel, loaderObject;
    Rz::Ref<Rz::GameObject> ratingSlider;
    std::vector<Rz::Ref<Rz::GameObject>> starImages;
    // We draw no sprites: an empty and a filled star are two colours.
    Rz::Color defaultStar = Rz::Color::FromHex("#C9CED6");
    Rz::Color filledStar = Rz::Color::FromHex("#F2C43B");
    Rz::Ref<Rz::GameObject> submitratingButton, closeRateButton, submitFeedbackButton,
        skipFeedbackButton, closeFeedbackButton, rateButton;
    Rz::Ref<Rz::GameObject> reviewInputField;
    int currentRating = 0;
    std::string userId;
    bool skipFeedback = false;
    bool skipRating = false;

    template <class V>
    void Fields(V& v) {
        v("bgPanel", bgPanel);
        v("ratingPanel", ratingPanel);
        v("feedbackPanel", feedbackPanel);
        v("loaderObject", loaderObject);
        v("ratingSlider", ratingSlider);
        v("starImages", starImages);
        v("defaultStar", defaultStar);
        v("filledStar", filledStar);
        v("submitratingButton", submitratingButton);
        v("closeRateButton", closeRateButton);
        v("submitFeedbackButton", submitFeedbackButton);
        v("skipFeedbackButton", skipFeedbackButton);
        v("closeFeedbackButton", closeFeedbackButton);
        v("rateButton", rateButton);
        v("reviewInputField", reviewInputField);
    }

    void Init();
    void ShowRateDialog();
    void ShowFeedbackDialog(bool skipRating);
    void SubmitRating();
    void SkipFeedback();
    void CloseRateDialog();
    void CloseFeedbackDialog();
    // The feedback submit button, and the steps that send without it.
    void SubmitFeedback();
    void OnRatingChanged(float value);
    std::string ReviewText() const;
    // A submission on its way (tests wait for it).
    bool Submitting() const { return submitting_; }

  private:
    Rz::Routine Submit();
    void DrawStars();
    void CloseBoth();
    bool submitting_ = false;
};
