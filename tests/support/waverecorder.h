#pragma once
#include <vector>

#include "platform/dx/wavelist.h"

// Records the sound effects instead of playing them, in the order they start.
class WaveRecorder : public dx::WaveOutput {
public:
    void Prepare(const std::vector<dx::WaveItem>&) override {}
    void Play(int index) override { played.push_back(index); }
    std::vector<int> played;
};
