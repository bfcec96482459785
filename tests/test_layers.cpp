// test_layers.cpp -- the engine's folders depend one way: each only on itself and the layers below it
//
// Two checks. Includes: a file includes headers of its own folder and of the
// layers below it only. Definitions: every function and every extern variable
// that a folder's headers declare is defined in that folder, so nothing
// reaches a layer above through a lower header. data/ is the exception the
// design makes: it defines the tables that the layers' headers declare.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bottom to top, as the README's layout table lists them. data/ may include
// every layer but app/: it counts as app/'s level, and nothing includes it.
const char *const layers[] = {"core", "sound", "camera", "image", "text", "render", "timeline", "author", "app"};
const int layer_count = sizeof layers / sizeof layers[0];
const char *const folders[] = {"core", "sound", "camera", "image", "text", "render", "timeline", "author", "app", "data"};

int layer_of(const std::string &folder)
{
    if (folder == "data")
        return layer_count - 1;
    for (int i = 0; i < layer_count; i++)
        if (folder == layers[i])
            return i;
    return -1;
}

std::string read_file(const fs::path &path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The text with comments, string and character literals and preprocessor
// lines blanked out, line breaks kept.
std::string code_only(const std::string &text)
{
    std::string out = text;
    size_t i = 0;
    bool line_start = true;
    while (i < out.size()) {
        char c = out[i];
        if (line_start && c == '#') {
            while (i < out.size() && out[i] != '\n') {
                if (out[i] == '\\' && i + 1 < out.size() && out[i + 1] == '\n')
                    out[i++] = ' ';
                out[i++] = ' ';
            }
            continue;
        }
        if (c == '\n') {
            line_start = true;
            i++;
            continue;
        }
        if (c != ' ' && c != '\t')
            line_start = false;
        if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
            while (i < out.size() && out[i] != '\n')
                out[i++] = ' ';
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            size_t end = out.find("*/", i + 2);
            end = end == std::string::npos ? out.size() : end + 2;
            for (; i < end; i++)
                if (out[i] != '\n')
                    out[i] = ' ';
        } else if (c == '"' || c == '\'') {
            i++;
            while (i < out.size() && out[i] != c) {
                if (out[i] == '\\')
                    out[i++] = ' ';
                if (i < out.size() && out[i] != '\n')
                    out[i] = ' ';
                i++;
            }
            i++;
        } else {
            i++;
        }
    }
    return out;
}

bool is_word(char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::vector<std::string> words_of(const std::string &s)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : s + " ") {
        if (is_word(c)) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// The last identifier of s.
std::string last_word(const std::string &s)
{
    std::vector<std::string> words = words_of(s);
    return words.empty() ? "" : words.back();
}

struct Names {
    std::set<std::string> functions;
    std::set<std::string> variables;
};

// Names a file declares extern (declared) or defines (defined) at file scope.
void scan(const std::string &code, Names *declared, Names *defined)
{
    std::string statement;
    int depth = 0;
    for (size_t i = 0; i < code.size(); i++) {
        char c = code[i];
        if (depth > 0) {
            depth += c == '{';
            depth -= c == '}';
            continue;
        }
        if (c != '{' && c != ';') {
            statement += c == '\n' ? ' ' : c;
            continue;
        }
        std::vector<std::string> words = words_of(statement);
        bool opens_body = c == '{';
        if (opens_body)
            depth = 1;
        if (words.empty() || words[0] == "typedef" || words[0] == "using" || words[0] == "namespace") {
            if (!opens_body)
                statement.clear();
            continue;
        }
        bool type_body = opens_body && (words[0] == "struct" || words[0] == "enum" || words[0] == "union" ||
                                        (words[0] == "static" && words.size() > 1 && words[1] == "struct"));
        if (type_body)
            continue;   // the statement goes on after the body: "struct {...} name;"
        size_t paren = statement.find('(');
        size_t equals = statement.find('=');
        bool is_extern = words[0] == "extern";
        if (paren != std::string::npos && (equals == std::string::npos || paren < equals)) {
            std::string name = last_word(statement.substr(0, paren));
            (opens_body ? defined : declared)->functions.insert(name);
        } else {
            // Variables: one or more declarators, each "name", "name[..]" or "name = ...".
            std::string head = equals == std::string::npos ? statement : statement.substr(0, equals);
            std::string declarators;
            int brackets = 0;
            for (char d : head) {
                brackets += d == '[';
                brackets -= d == ']';
                if (brackets == 0 && d != ']')
                    declarators += d;
            }
            std::stringstream parts(declarators);
            std::string part;
            while (std::getline(parts, part, ',')) {
                std::string name = last_word(part);
                if (!name.empty())
                    (is_extern ? declared : defined)->variables.insert(name);
            }
        }
        statement.clear();
    }
}

std::vector<fs::path> sources_of(const std::string &folder)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry &entry : fs::directory_iterator(fs::path(DOVE_SOURCE_DIR) / folder)) {
        std::string ext = entry.path().extension().string();
        if (ext == ".cpp" || ext == ".h")
            files.push_back(entry.path());
    }
    return files;
}

} // namespace

TEST(Layers, EveryFolderIncludesOnlyItselfAndTheLayersBelowIt)
{
    std::string upward;
    int files = 0;
    for (const char *folder : folders) {
        for (const fs::path &path : sources_of(folder)) {
            files++;
            int own = layer_of(folder);
            std::ifstream file(path);
            std::string line;
            for (int number = 1; std::getline(file, line); number++) {
                // #include "folder/name.h"
                size_t at = line.find("#include \"");
                size_t slash = line.find('/', at);
                if (at == std::string::npos || slash == std::string::npos)
                    continue;
                std::string included = line.substr(at + 10, slash - at - 10);
                std::string name = line.substr(slash + 1, line.find(".h\"", slash) - slash - 1);
                int layer = layer_of(included);
                if (included != folder && layer >= own)
                    upward += "\n  " + std::string(folder) + "/" + path.filename().string() + ":" +
                              std::to_string(number) + " includes " + included + "/" + name + ".h";
            }
        }
    }
    EXPECT_GT(files, 50) << "the source tree is at " << DOVE_SOURCE_DIR;
    EXPECT_TRUE(upward.empty()) << "includes that go up or sideways:" << upward;
}

TEST(Layers, WhatAFoldersHeadersDeclareThatFolderDefines)
{
    // Declared in headers and defined anywhere, by folder.
    std::map<std::string, Names> declared, defined;
    for (const char *folder : folders) {
        for (const fs::path &path : sources_of(folder)) {
            Names ignored;
            bool header = path.extension() == ".h";
            scan(code_only(read_file(path)), header ? &declared[folder] : &ignored, &defined[folder]);
        }
    }
    ASSERT_GT(declared["timeline"].functions.count("run_frame"), 0u) << "the scan finds declarations";
    ASSERT_GT(defined["timeline"].functions.count("run_frame"), 0u) << "the scan finds definitions";
    ASSERT_GT(declared["camera"].variables.count("camera"), 0u);
    ASSERT_GT(defined["data"].variables.count("sync_table"), 0u);

    std::string elsewhere;
    for (const char *folder : folders) {
        for (const std::string &name : declared[folder].functions)
            if (defined[folder].functions.count(name) == 0)
                elsewhere += "\n  function " + name + " (declared in " + folder + "/)";
        for (const std::string &name : declared[folder].variables)
            if (defined[folder].variables.count(name) == 0 && defined["data"].variables.count(name) == 0)
                elsewhere += "\n  variable " + name + " (declared in " + folder + "/)";
    }
    EXPECT_TRUE(elsewhere.empty()) << "declared in a folder's header, not defined in that folder:" << elsewhere;
}

TEST(Layers, TheDefinitionCheckSeesAnUpwardDefinition)
{
    // A lower header declaring what a higher folder defines: the scan must
    // tell declarations from definitions, and functions from variables.
    Names declared, defined_low, defined_high;
    Names ignored;
    scan(code_only("// frame.h\n#pragma once\nstruct FrameTimes { float entry_time; };\n"
                   "extern FrameTimes frame_times;   // \"all 0\"\nvoid restart_entry_clock();\n"
                   "typedef void (*SceneFn)();\nenum { A = 1 };\nstatic const unsigned MASK = (1u << 3);\n"),
         &declared, &ignored);
    scan(code_only("FrameTimes frame_times = {};\nstatic bool helper(int a) { return a > 0; }\n"),
         &ignored, &defined_low);
    scan(code_only("void restart_entry_clock()\n{\n    if (x) { y(); }\n}\n"), &ignored, &defined_high);
    EXPECT_EQ(declared.functions, std::set<std::string>{"restart_entry_clock"});
    EXPECT_EQ(declared.variables, std::set<std::string>{"frame_times"});
    EXPECT_EQ(defined_low.variables, std::set<std::string>{"frame_times"});
    EXPECT_EQ(defined_low.functions, std::set<std::string>{"helper"});
    EXPECT_EQ(defined_high.functions, std::set<std::string>{"restart_entry_clock"});
}
