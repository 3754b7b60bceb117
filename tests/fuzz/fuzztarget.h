// What every fuzz target defines: libFuzzer's entry point and the seeds our own code makes from
// valid messages. The same source builds a libFuzzer binary (ULP_FUZZ) and a replay binary that
// the suite runs over the seeds, the kept corpus and every fault's reproducer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Valid inputs made by our own encoders; the replay runs them and writes them out as seeds.
std::vector<std::string> ulpFuzzSeeds();
