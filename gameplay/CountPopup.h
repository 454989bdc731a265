#pragma once
// The floating "+1" of a counted prop: it rises from the prop's place on screen, flies to the
// counter it adds to and fades as it lands. Lives on the Rampage display's canvas; each
// popup is a label made under it and destroyed at the end of its flight. Nothing is made when
// no frame is drawn.

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class CountPopup : public Rz::Behaviour {
    RZ_COMPONENT(CountPopup)
    std::string text = "+1";
    float life = 0.8f;  // seconds from the prop to the counter
    float fontSize = 36;
    Rz::Color color{1.f, 0.88f, 0.3f, 1.f};

    template <class V>
    void Fields(V& v) {
        v("text", text);
        v("life", life);
        v("fontSize", fontSize);
        v("color", color);
    }

    // A popup from the world point `from` to the counter label `counter`.
    void Show(Rz::Vec3 from, Rz::GameObject& counter);
    void Update() override;
    void OnDestroy() override;
    int Flying() const { return static_cast<int>(flights_.size()); }

  private:
    struct Flight {
        Rz::Ref<Rz::GameObject> label;
        Rz::Vec2 from, to;  // canvas units from the lower left
        float age = 0;
    };
    void Place(Flight& f);
    std::vector<Flight> flights_;
};
