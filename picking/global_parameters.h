#pragma once
// The per-user list of global parameter names kept in
// "GlobalParameters.xml" in the application folder of the documents folder.

#include <filesystem>
#include <string>
#include <vector>

namespace tv {

// documents / applicationFolder / "GlobalParameters.xml".
std::filesystem::path GlobalParametersPath(const std::filesystem::path& documents,
                                           const std::string& applicationFolder);

struct GlobalParametersRead {
    std::vector<std::string> names;
    // False when the file was not read in the encoding it declares
    // (XmlFileText::undecodedEncoding): its names may have been misread, and
    // the file is not to be written from them.
    bool readAsDeclared = true;
};

// The names in file order. Creates the application folder. Without a file
// there, "Tervane-Vision/GlobalParameters.xml" of the documents folder is
// tried; without either, "TWS", "TWA", "BS". The file is decoded as every
// XML data file is (DecodeXmlFileBytes). A file that cannot be read raises
// EReadError naming it and saying why, one that does not parse EReadError
// naming it, with the byte where parsing stopped; either is left as it is.
GlobalParametersRead ReadGlobalParameters(const std::filesystem::path& documents,
                                          const std::string& applicationFolder);
// The names only.
std::vector<std::string> LoadGlobalParameters(const std::filesystem::path& documents,
                                              const std::string& applicationFolder);

// Writes the names to the main location, replacing the file; EWriteError
// when it cannot be written.
void SaveGlobalParameters(const std::filesystem::path& documents, const std::string& applicationFolder,
                          const std::vector<std::string>& names);

// The list editor's lines made names: "=" becomes "_", trimmed, empty
// lines dropped.
std::vector<std::string> ParameterNamesFromLines(const std::vector<std::string>& lines);

}  // namespace tv
