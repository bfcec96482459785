// test_layers.cpp -- the engine's folders include one way: each only itself and the layers below it
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Bottom to top, as the README's layout table lists them. data/ defines the
// tables the layers declare, so it may include every layer but app/: it
// counts as app/'s level, and nothing includes it.
const char *const layers[] = {"core", "sound", "camera", "image", "text", "render", "timeline", "app"};
const int layer_count = sizeof layers / sizeof layers[0];

int layer_of(const std::string &folder)
{
    if (folder == "data")
        return layer_count - 1;
    for (int i = 0; i < layer_count; i++)
        if (folder == layers[i])
            return i;
    return -1;
}

} // namespace

TEST(Layers, EveryFolderIncludesOnlyItselfAndTheLayersBelowIt)
{
    namespace fs = std::filesystem;
    std::string upward;
    int files = 0;
    for (const char *folder : {"core", "sound", "camera", "image", "text", "render", "timeline", "app", "data"}) {
        int own = layer_of(folder);
        for (const fs::directory_entry &entry : fs::directory_iterator(fs::path(DOVE_SOURCE_DIR) / folder)) {
            std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h")
                continue;
            files++;
            std::ifstream file(entry.path());
            std::string line;
            for (int number = 1; std::getline(file, line); number++) {
                // #include "folder/name.h"
                size_t at = line.find("#include \"");
                size_t slash = line.find('/', at);
                if (at == std::string::npos || slash == std::string::npos)
                    continue;
                std::string included = line.substr(at + 10, slash - at - 10);
                int layer = layer_of(included);
                if (included != folder && layer >= own)
                    upward += "\n  " + std::string(folder) + "/" + entry.path().filename().string() + ":" +
                              std::to_string(number) + " includes " + included + "/";
            }
        }
    }
    EXPECT_GT(files, 50) << "the source tree is at " << DOVE_SOURCE_DIR;
    EXPECT_TRUE(upward.empty()) << "includes that go up or sideways:" << upward;
}
