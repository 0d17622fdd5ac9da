// The buttons "設定の保存", "設定の読込" and "サンプルを開く": numbered
// settings files "data/N.txt" below the working directory. Each says on the
// status line what it did: the file written or loaded, a number without a
// file, or the line at which reading stopped.
#pragma once

#include <filesystem>
#include <string>

// Writes the world to the lowest free number and shows that number in
// "ファイル番号". When no file can be made in data/ nothing is written, the
// number stays and one line on standard error says why.
void saveSettings(int id);
// Loads "data/N.txt" for N in "ファイル番号"; a missing file changes nothing.
void loadSettings(int id);
// Sets "ファイル番号" to the scene chosen in "サンプル" and loads it as
// loadSettings does; where data/ has no file of that number, the installed
// copy is loaded instead and nothing is written.
void openExample(int id);
// openExample with the installed copies in `installed`.
bool openExampleFrom(const std::filesystem::path& installed);
// Loads a settings file by path as the button does, with every refresh of
// the panels and the window size; false (and nothing changed) when it
// cannot be opened.
bool loadSettingsFrom(const std::string& path);
// Whether loadSettingsFrom could open the file: a regular file it may read.
bool settingsFileOpens(const std::string& path);
