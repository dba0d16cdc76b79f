// QLocale::system() takes LC_ALL, LC_NUMERIC and LANG in that order and knows every locale's
// separator from its own data, so a locale that glibc has not generated still gives the right one.
// The C library is no help here: setlocale() fails for such a locale and leaves ".".
#include "platform/system_locale.h"

#include <QLocale>

#include "platform/decimal_separator.h"

namespace normq {

void ReadDecimalSeparatorFromLocale() {
    SetDecimalSeparator(QLocale::system().decimalPoint().toStdString());
}

}  // namespace normq
