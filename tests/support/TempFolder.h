#pragma once

#include "support/Mp3Bytes.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A folder of its own under the system's temporary folder, removed with everything in it. The
// name is unique, so tests running at the same time on one machine never share files.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "snipora-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path = pattern + "/";
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Ends in '/'.
    const std::string& Path() const { return path; }
    std::string operator/(const std::string& name) const { return path + name; }
    // The names of what the folder holds, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path;
};

inline std::string WriteFile(const std::string& name, std::string_view bytes) {
    std::ofstream(name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return name;
}

inline std::string WriteFile(const std::string& name, const Bytes& bytes) {
    return WriteFile(name,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

inline std::string ReadText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline Bytes ReadFile(const std::string& name) {
    return Text(ReadText(name));
}

// One file in a folder of its own.
class TempFile {
public:
    explicit TempFile(const Bytes& bytes) : path(WriteFile(folder / "file.mp3", bytes)) {}

private:
    TempFolder folder;

public:
    const std::string path;
};
