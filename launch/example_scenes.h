// The ready scenes the programs are installed with. This one table names
// them everywhere: the generator writes examples/NNN-name.txt from it, the
// simulator's list box "サンプル" offers its titles, and examples/README.md
// and the manual page list the same numbers and titles (a test holds them to it).
#pragma once

#include <filesystem>
#include <string>

struct ExampleScene {
    int number;                 // the number "ファイル番号" loads it by, data/NNN.txt
    const char* name;           // short name: the file is NNN-name.txt
    const char* title;          // Japanese, Shift-JIS, as the list box shows it
    const char* englishTitle;   // the READMEs' and the manual page's
};

constexpr int ExampleSceneCount = 14;
extern const ExampleScene exampleScenes[ExampleSceneCount];

// "102-lissajous.txt".
std::string exampleFileName(const ExampleScene& scene);
// The scene of that number; nullptr when there is none.
const ExampleScene* findExampleScene(int number);
// Where the installed copies lie: examples/ in the installed data folder.
std::filesystem::path installedExamplesFolder();
