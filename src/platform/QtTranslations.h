#pragma once

#include <QString>

namespace snipora {

// Puts Qt's own texts (file dialogs, message box buttons) into the language named like
// "zh_CN" or "de", in place of any language loaded before. False when the system has no
// translation of them for that language; they then stay English.
bool LoadQtTranslations(const QString& language);

} // namespace snipora
