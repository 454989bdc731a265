/*
 * Sets the overlay's alpha directly, frame by frame, inside one coroutine.
 */
#include "core/ScreenFader.h"

#include "core/HudWidgets.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"

Rz::Routine ScreenFader::FadeInAndOut() {
    HudWidgets::SetText(LoadingText.Get(), "Loading Scene...");
    HudWidgets::SetAlpha(canvasGroup.Get(), 1.f);
    co_await Rz::Wait::SecondsRealtime(waitTime);

    HudWidgets::SetText(LoadingText.Get(), "");
    const float start = 1.f, end = 0.f;
    float elapsed = 0.f;
    for (;;) {
        elapsed += Rz::Time::UnscaledDeltaTime();
        // Tested before the division, so a fadeDuration of 0 ends the fade at once.
        if (elapsed >= fadeDuration) break;
        HudWidgets::SetAlpha(canvasGroup.Get(),
                             start + (end - start) * Rz::Math::Clamp01(elapsed / fadeDuration));
        co_await Rz::Wait::NextFrame();
    }
    // The loop stops short of its last step, so alpha 0 is set here.
    HudWidgets::SetAlpha(canvasGroup.Get(), end);
}
