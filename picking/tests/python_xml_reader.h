#pragma once
// Python's reading of an XML data file, as another program takes the files
// the program reads and writes: expat, which decodes a declared single-byte
// encoding with Python's codecs; a file in a multi-byte encoding, which
// Python's expat does not take, is decoded by the codec of its declared name
// first (the Shift_JIS names by CP932, as Japanese Windows software writes
// them) and its text parsed.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/temp_dir.h"

namespace tv::test {

// The Python interpreter, the system's before one on the path; empty when
// there is none.
inline const std::string& Python() {
    static const std::string python = [] {
        for (const char* each : {"/usr/bin/python3", "python3"})
            if (std::system((std::string(each) + " -c 1 > /dev/null 2>&1").c_str()) == 0)
                return std::string(each);
        return std::string();
    }();
    return python;
}

inline bool PythonPresent() {
    return !Python().empty();
}

// The texts at ElementTree paths from the root ("Cameras/Camera/
// CalibrationPictureFilename"; "Cameras/Camera@ID" for an attribute), as
// Python reads the file; none when it does not read it. The script and its
// output go into `scratch`.
inline std::optional<std::vector<std::string>> PythonXmlTexts(const std::filesystem::path& file,
                                                              const std::vector<std::string>& paths,
                                                              const std::filesystem::path& scratch) {
    const auto script = scratch / "python_xml_texts.py";
    const auto out = scratch / "python_xml_texts.out";
    WriteFileBytes(script,
                   "import codecs, re, sys, xml.etree.ElementTree as E\n"
                   "data = open(sys.argv[1], 'rb').read()\n"
                   "try:\n"
                   "    root = E.fromstring(data)\n"
                   "except ValueError:\n"
                   "    body = data[3:] if data.startswith(codecs.BOM_UTF8) else data\n"
                   "    name = re.match(rb'<\\?xml[^>]*?encoding\\s*=\\s*[\"\\']([^\"\\']+)', body)\n"
                   "    name = name.group(1).decode('ascii')\n"
                   "    if name.upper() in ('SHIFT_JIS', 'SHIFT-JIS', 'SJIS', 'MS_KANJI', 'CSSHIFTJIS', "
                   "'X-SJIS'):\n"
                   "        name = 'cp932'\n"
                   "    root = E.fromstring(body.decode(name))\n"
                   "texts = []\n"
                   "for path in sys.argv[3:]:\n"
                   "    element, _, attribute = path.partition('@')\n"
                   "    node = root.find(element) if element else root\n"
                   "    texts.append(node.get(attribute) if attribute else ''.join(node.itertext()))\n"
                   "open(sys.argv[2], 'wb').write(b'\\0'.join(t.encode('utf-8') for t in texts))\n");
    if (!PythonPresent()) return std::nullopt;
    std::string command =
        Python() + " '" + script.string() + "' '" + file.string() + "' '" + out.string() + "'";
    for (const std::string& path : paths) command += " '" + path + "'";
    command += " > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    const std::string bytes = ReadFileBytes(out);
    std::vector<std::string> texts(1);
    for (const char c : bytes) {
        if (c == '\0')
            texts.emplace_back();
        else
            texts.back() += c;
    }
    return texts;
}

}  // namespace tv::test
