#pragma once
// Reading shader sources from text files.

#include <cstdint>
#include <filesystem>
#include <string>

// The file's lines, each followed by one LF (the last one too); the text is
// also sent to the shared logger at debug level (sender "Shader Source").
// A file that cannot be opened raises EFOpenError.
void LoadShaderSourceFile(const std::filesystem::path& p_filename, std::string& p_text);
// Appends bytes 0 .. p_lastIndex, each as one character.
void AppendAnsiBytes(const std::uint8_t* p_bytes, int p_lastIndex, std::string& p_text);
