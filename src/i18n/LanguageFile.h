#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <string>

// Puts the section of a language file that is named after the form's objectName into the
// form: each entry "Component.Property=Value" (or "Property=Value" for the form itself) sets
// that published property, by its kind. Problems are silent: unknown names and unsupported
// kinds are skipped, and the first failing entry ends the section.
void ApplyLanguageFile(QObject& form, const std::string& languageFile);

// Sets a published property by name, ignoring ASCII case: integers (decimal, "$" or "0x"
// hexadecimal), texts, and string lists, whose lines a value separates with "||". Other kinds
// and unknown names are ignored; no target does nothing. Throws std::invalid_argument for an
// integer that does not parse and for a property that refuses the value.
void SetPropertyFromText(QObject* target, const QString& name, const QString& value);

// Text after the first separator, then the text before it; the whole text alone when the
// separator does not occur.
QStringList SplitAtFirst(const QString& text, const QString& separator);
