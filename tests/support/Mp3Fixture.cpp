/*
 * Writes and reads the fixture's byte strings through QFile: a write that cannot open the file or
 * writes fewer bytes throws, while a read that cannot open gives an empty string.
 */
#include "support/Mp3Fixture.h"

#include <QFile>

#include <stdexcept>

namespace Mp3Fixture {

void Write(const QString& path, const std::string& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()))
        throw std::runtime_error("cannot write " + path.toStdString());
}

std::string Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

} // namespace Mp3Fixture
