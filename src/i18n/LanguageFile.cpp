/*
 * Applies a language file to a Qt form. Each key of the section named after the form's objectName
 * reads as "Component.Property" or just "Property", and the component is looked up under the form.
 * The value is converted to the property's type and written through Qt's meta-object system. Only
 * properties declared by the program's own classes can be set, and only those of integer, string
 * or string-list type. The first entry that fails to parse or write ends the section.
 */
#include "i18n/LanguageFile.h"

#include "base/AnsiCodePage.h"
#include "base/ProfileFile.h"
#include "i18n/IntegerValue.h"
#include "platform/ComponentLookup.h"

#include <QMetaProperty>

#include <optional>
#include <stdexcept>

namespace snipora {
namespace {

// Without the characters of code 32 and below at either end.
QString TrimControls(const QString& text) {
    // Trims from both ends: " \tCaption\r" gives "Caption".
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 32)
        ++first;
    while (last > first && text[last - 1].unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

QString FromFile(const std::string& bytes) {
    return QString::fromStdString(snipora::AnsiCodePage::ToUtf8(bytes));
}

// The properties the program's own control classes declare, as language files may set
// them; the ones Qt's classes bring along are not part of the forms' design.
std::optional<QMetaProperty> PublishedProperty(const QObject& target, const QString& name) {
    // Walks from the most derived class upward and stops at the first class whose name starts with
    // 'Q'. Names are compared without regard to ASCII case, and the first match found in the most
    // derived class wins.
    for (const QMetaObject* meta = target.metaObject();
         meta && !QByteArray(meta->className()).startsWith('Q'); meta = meta->superClass()) {
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            if (SameTextAscii(QString::fromLatin1(meta->property(i).name()), name))
                return meta->property(i);
    }
    return std::nullopt;
}

bool IsIntegerKind(QMetaType type) {
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// "||" separates the lines, which keep the order they are written in.
QStringList LinesOf(const QString& value) {
    return value.split(QStringLiteral("||"));
}

} // namespace
} // namespace snipora

// The text after the separator comes first and the text before it second, so "a=b=c" gives ["b=c",
// "a"]; without a separator the one-element list holds the whole text.
QStringList SplitAtFirst(const QString& text, const QString& separator) {
    const qsizetype at = text.indexOf(separator);
    if (at < 0)
        return {text};
    return {text.mid(at + separator.size()), text.left(at)};
}

void SetPropertyFromText(QObject* target, const QString& name, const QString& value) {
    using namespace snipora;
    if (!target)
        return;
    const auto property = PublishedProperty(*target, name);
    if (!property)
        return;
    QVariant converted;
    if (IsIntegerKind(property->metaType())) {
        // Integer text may be decimal or hex, as ParseIntegerValue reads it; text it refuses
        // throws, which ends the section in ApplyLanguageFile.
        const auto number = ParseIntegerValue(value.toStdString());
        if (!number)
            throw std::invalid_argument("not an integer: " + value.toStdString());
        // Stored as a 32-bit int whatever the property's integer type.
        converted = QVariant(*number);
    } else if (property->metaType().id() == QMetaType::QString) {
        converted = value;
    } else if (property->metaType().id() == QMetaType::QStringList) {
        converted = LinesOf(value);
    } else {
        // A property of any other type is skipped without an error.
        return;
    }
    // A write the property refuses throws as well.
    if (!property->write(target, converted))
        throw std::invalid_argument("cannot set " + name.toStdString());
}

void ApplyLanguageFile(QObject& form, const std::string& languageFile) {
    using namespace snipora;
    const std::string section = form.objectName().toStdString();
    try {
        for (const std::string& key : snipora::Profile::ReadSectionKeys(languageFile, section)) {
            const std::string value = snipora::Profile::ReadString(languageFile, section, key, "");
            // Key and value are joined so that both pass through the ANSI-to-UTF-8 conversion
            // together, then split at the first "="; parts[1] is the key and parts[0] the value.
            const QStringList parts = SplitAtFirst(FromFile(key + "=" + value), "=");
            const QString keyPart = TrimControls(parts.value(1));
            const qsizetype dot = keyPart.indexOf(QLatin1Char('.'));
            const QString componentName = dot < 0 ? QString() : TrimControls(keyPart.left(dot));
            // A key without a dot names a property of the form itself; "OkButton.Text" sets Text
            // on the component OkButton.
            const QString propertyName = dot < 0 ? keyPart : TrimControls(keyPart.mid(dot + 1));
            QObject* target = componentName.isEmpty() ? &form : FindComponent(&form, componentName);
            // An entry naming a component the form lacks is skipped rather than ending the
            // section.
            if (!target)
                continue;
            SetPropertyFromText(target, propertyName, TrimControls(parts.value(0)));
        }
    } catch (const std::exception&) {
        // A broken entry ends the section; what came before it stays applied.
    }
}
