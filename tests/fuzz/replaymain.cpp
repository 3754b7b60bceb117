// Replays a fuzz target over its seeds and over every file of the folders it is given, so a
// fault once found stays fixed. "--write-seeds <folder>" writes the seeds for a libFuzzer run.
#include "fuzztarget.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

// A weak declaration without a definition has a null address, so main can test for it and targets
// need not define it.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

// The return value is ignored because a fault shows itself by ending the process.
void runOne(const std::string& bytes)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as empty and still
// runs as an empty input.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int writeSeeds(const fs::path& folder)
{
    fs::create_directories(folder);
    const std::vector<std::string> seeds = ulpFuzzSeeds();
    for (size_t i = 0; i < seeds.size(); ++i) {
        std::ofstream out(folder / ("seed-" + std::to_string(i)), std::ios::binary);
        out.write(seeds[i].data(), static_cast<std::streamsize>(seeds[i].size()));
        // Also catches a file that could not be opened. Seeds already written stay in the folder.
        if (!out) {
            std::fprintf(stderr, "cannot write seeds into %s\n", folder.c_str());
            return 1;
        }
    }
    std::printf("%zu seeds written into %s\n", seeds.size(), folder.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    if (argc == 3 && std::string(argv[1]) == "--write-seeds")
        return writeSeeds(argv[2]);

    size_t inputs = 0;
    for (const std::string& seed : ulpFuzzSeeds()) {
        runOne(seed);
        ++inputs;
    }
    for (int i = 1; i < argc; ++i) {
        const fs::path place(argv[i]);
        if (fs::is_regular_file(place)) {
            runOne(readFile(place));
            ++inputs;
            continue;
        }
        // A path that is neither file nor folder is passed over, so a corpus folder may be absent.
        if (!fs::is_directory(place))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(place)) {
            if (!entry.is_regular_file())
                continue;
            runOne(readFile(entry.path()));
            ++inputs;
        }
    }
    std::printf("%zu inputs replayed\n", inputs);
    // A run without a single input counts as failed, so it cannot pass for a good replay.
    return inputs > 0 ? 0 : 1;
}
