#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

// A component with an enabled flag and the per-frame callbacks. Order in a frame: input and
// gestures; FixedUpdate per due fixed step; pending Starts; Update; routines waiting on time or
// the next frame; delayed calls; tweens; LateUpdate; rendering; end-of-frame routines; deferred
// destruction; a pending scene load.
class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Named delayed calls through the class's handler table.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;
    void CancelInvoke();
    void CancelInvoke(std::string_view method);

    // Runs the routine now until its first wait; it then belongs to this component and ends
    // with it or when its object is deactivated.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

  private:
    friend struct World;
    friend class GameObject;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable called without its OnDisable yet
};

}  // namespace engine

// Component's member templates are defined with GameObject; make them visible here too.
#include "engine/core/GameObject.h"
