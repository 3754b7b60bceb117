// Stands in for a program the application starts (crash reporter, updater): writes its
// arguments, each ended by a NUL, to the file $ULP_TEST_RECORD, whole or not at all.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    const char* target = std::getenv("ULP_TEST_RECORD");
    if (!target)
        return 2;
    const std::string partial = std::string(target) + ".part";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file)
        return 1;
    for (int i = 1; i < argc; ++i)
        std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, file);
    std::fclose(file);
    return std::rename(partial.c_str(), target) == 0 ? 0 : 1;
}
