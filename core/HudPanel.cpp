/*
 * Opens and closes the panel through its object's active flag; the pop hangs on OnEnable, so it
 * also plays when other code activates the object.
 */
#include "core/HudPanel.h"

#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenModule.h"

void HudPanel::Show() {
    GetGameObject().SetActive(true);
}

void HudPanel::Hide() {
    GetGameObject().SetActive(false);
}

void HudPanel::Toggle() {
    GetGameObject().SetActive(!GetGameObject().ActiveSelf());
}

void HudPanel::OnEnable() {
    // Without the tween module (headless tools) the panel simply appears.
    if (!pop || !Rz::TweenModule::Current()) return;
    Rz::Transform& t = card ? card->GetTransform() : GetTransform();
    // Each opening restarts from 0.8, whatever scale an interrupted pop left.
    t.SetLocalScale(Rz::Vec3(0.8f));
    Rz::Tw::DOScale(t, 1.f, popDuration).SetEase(Rz::Ease::OutBack).SetUpdate(true);
}
