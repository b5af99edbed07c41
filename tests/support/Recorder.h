/*
 * Lets a test compare the order of lifecycle callbacks across objects: recorders given the same
 * journal append to it as they are called. The journal is borrowed and never checked for null, so
 * it must outlive its recorders, OnDestroy included.
 */
#pragma once
// A component that writes each callback it receives into a shared journal, as "name.Callback".
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

using Journal = std::vector<std::string>;

class Recorder : public Component {
 public:
  explicit Recorder(Journal* j) : j_(j) {}
  void Awake() override { Put("Awake"); }
  void OnEnable() override { Put("OnEnable"); }
  void Start() override { Put("Start"); }
  void Update() override {
    if (recordUpdates) Put("Update");
  }
  void LateUpdate() override {
    if (recordUpdates) Put("LateUpdate");
  }
  void OnDisable() override { Put("OnDisable"); }
  void OnDestroy() override { Put("OnDestroy"); }
  // While false, frame updates leave no entry.
  bool recordUpdates = false;

  void Put(const char* what) { j_->push_back(gameObject()->name + "." + what); }

 private:
  Journal* j_;
};
