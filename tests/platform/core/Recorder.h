#pragma once
// A component that writes every callback it receives into a shared journal, so
// tests can assert on the order of lifecycle calls.

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace engine::test {

class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string tag) : journal(journal), tag(std::move(tag)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { journal.push_back(tag + "." + what); }

    std::vector<std::string>& journal;
    std::string tag;
};

}  // namespace engine::test
