#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace arena {

class CanvasGroup;
class PuppetBehaviour;
class RectTransform;
class SceneObject;
class Text;
class Transform;

/// Floating numbers of the damage the dummy takes, rising and fading where it was struck (a setting,
/// on by default). Damage that lands within kGather of real time adds up into one number, so a stream of
/// particles reads as a count and not a cloud of digits. The place is the last hit or contact the puppet
/// reported within kRecent of game time, else the dummy's hips.
class DamageNumbers : public Component {
public:
    static DamageNumbers *instance;  // set at start if still empty

    static constexpr float kGather = 0.12f;   // s, real time
    static constexpr float kRecent = 0.3f;    // s, game time
    static constexpr float kRise = 110.0f;    // canvas units over the number's life
    static constexpr float kLife = 0.9f;      // s, real time (the UI's own animation)
    static constexpr int kShelf = 6;          // numbers made at most; more at once reuse the oldest

    Template numberPrefab;   // a UI object with a CanvasGroup; every Text in it shows the number
    Ref<Transform> panel;    // the UI object the numbers are placed under

    /// The dummy lost `amount` of health now.
    void Report(float amount);
    /// Numbers shown so far (for checks).
    int shownCount() const { return m_shown; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<DamageNumbers> &t);

private:
    void Listen();
    void Remember(const Vector3 &point);
    void Spawn(float amount, const Vector3 &at);
    /// A number to show: a put-away one, a new one while the shelf has room, else the one shown longest ago.
    int TakeNumber();
    /// Makes one more number for the shelf, switched off; false when it cannot.
    bool MakeNumber();
    void PutAway(int slot);
    // The shelf: made once each, switched off when their rise ends and shown again, so a stream of
    // hits makes no new objects (nor new lists of texts).
    struct Shown {
        Ref<SceneObject> object;
        std::vector<Ref<Text>> texts;
        Ref<RectTransform> rect;
        Ref<CanvasGroup> group;
        Vector2 from;         // where it started rising
        float age = -1.0f;    // real seconds since shown; below 0 while put away
    };
    std::vector<Shown> m_shelf;
    int m_oldest = 0;
    Ref<PuppetBehaviour> m_puppet;
    unsigned m_hitListener = 0, m_contactListener = 0;
    Vector3 m_lastPoint;
    double m_lastPointTime = -1.0e9;
    float m_pending = 0.0f;
    Vector3 m_pendingAt;
    float m_gathered = 0.0f;  // real seconds since the pending damage started
    int m_shown = 0;
};

}  // namespace arena
