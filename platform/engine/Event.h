#pragma once
// A list of callbacks raised in subscription order. Add returns a token for Remove; callbacks
// added or removed while the event is being raised take effect from the next Raise.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace Rz {

template <class... Args>
class Event {
  public:
    using Callback = std::function<void(Args...)>;
    using Token = int;

    Token Add(Callback cb) {
        Token t = ++next_;
        entries_.push_back({t, std::move(cb)});
        return t;
    }
    void Remove(Token t) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [t](const Entry& e) { return e.token == t; }),
                       entries_.end());
    }
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    int Count() const { return static_cast<int>(entries_.size()); }

    void Raise(Args... args) const {
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            // Skip callbacks removed by an earlier callback of this same raise.
            bool stillThere = std::any_of(entries_.begin(), entries_.end(),
                                          [&](const Entry& x) { return x.token == e.token; });
            if (stillThere) e.callback(args...);
        }
    }

  private:
    struct Entry {
        Token token;
        Callback callback;
    };
    std::vector<Entry> entries_;
    Token next_ = 0;
};

}  // namespace Rz
