/*
 * Holds the parts of tween making that need no template: text interpolation, delayed calls,
 * typing, and killing by target. A delayed call is a node with a duration and a completion
 * callback but no value to apply, while typing goes through To and ends up in the string LerpValue
 * here.
 */
#include "platform/tween/Tw.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/TweenModule.h"

namespace Rz {

namespace {
// Byte offsets where each UTF-8 character of `s` starts.
std::vector<size_t> CharStarts(const std::string& s) {
    std::vector<size_t> starts;
    // UTF-8 continuation bytes have the top bits 10, so any other byte begins a character.
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}
}  // namespace

// Halfway from "wxyz" to "abcd" gives "abyz": two typed characters, then the rest of the old text.
std::string detail::LerpValue(const std::string& a, const std::string& b, float t) {
    const auto bs = CharStarts(b), as = CharStarts(a);
    // A character shows once its share of the time has passed (the slack absorbs summed frame
    // times that fall a hair short).
    const double typed = std::clamp(t, 0.f, 1.f) * static_cast<double>(bs.size()) + 1e-4;
    const size_t n = std::min(bs.size(), static_cast<size_t>(std::floor(typed)));
    // When the whole text is typed there is no next character start to cut at, so the byte length
    // is used.
    std::string out = b.substr(0, n < bs.size() ? bs[n] : b.size());
    if (n < as.size()) out += a.substr(as[n]);
    return out;
}

Tween Tw::DelayedCall(float seconds, std::function<void()> fn, bool realtime, Ref<Object> target) {
    auto node = std::make_shared<detail::FunctionNode>();
    node->duration = detail::CleanDuration(seconds);
    node->realtime = realtime;
    node->target = target;
    node->hasTarget = static_cast<bool>(target);
    node->onComplete = std::move(fn);
    detail::Launch(node);
    return Tween(node);
}

Tween Tw::TypeText(std::function<void(const std::string&)> setter, std::string text, float duration,
                   Ref<Object> target) {
    return To([] { return std::string(); }, std::move(setter), std::move(text), duration,
              std::move(target))
        .SetEase(Ease::Linear);
}

Sequence Tw::MakeSequence() {
    return Sequence::Create();
}

int Tw::Kill(const Object& target, bool complete) {
    // Without a current module nothing is killed and the count is 0.
    auto* m = TweenModule::Current();
    return m ? m->KillTarget(&target, complete) : 0;
}

}  // namespace Rz
