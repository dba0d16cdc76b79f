// The window in the locale that its environment names, the separator expected there in
// NORMQ_TEST_SEPARATOR: the separator read at start-up decides which texts are numbers and how
// the result is written. NORMQ_TEST_C_SEPARATOR, where set, is the separator of the C library's
// own locale, which Qt sets at start: the window must not follow it, and the test checks that the
// C library does have that other one.
#include <QLabel>
#include <QTest>
#include <clocale>

#include "command/calc_command.h"
#include "tests/ui/form_driver.h"
#include "text/decimal_separator.h"
#include "ui/application.h"
#include "ui/main_form.h"

using normq::testing::Calculation;
using normq::testing::TypeAndCalculate;

class LocaleSeparatorTest : public QObject {
    Q_OBJECT

public:
    LocaleSeparatorTest()
        : m_separator(qEnvironmentVariable("NORMQ_TEST_SEPARATOR")),
          m_otherSeparator(m_separator == "." ? "," : "."),
          m_cLibrarySeparator(qEnvironmentVariable("NORMQ_TEST_C_SEPARATOR")) {}

private slots:
    void separatorComesFromTheLocale();
    void cLibraryHasAnother();
    void calculate_data();
    void calculate();

private:
    const QString m_separator;
    const QString m_otherSeparator;
    const QString m_cLibrarySeparator;
};

void LocaleSeparatorTest::separatorComesFromTheLocale() {
    QVERIFY2(!m_separator.isEmpty(), "NORMQ_TEST_SEPARATOR names the expected separator");
    QCOMPARE(QString::fromStdString(normq::DecimalSeparator()), m_separator);
}

void LocaleSeparatorTest::cLibraryHasAnother() {
    if (m_cLibrarySeparator.isEmpty()) {
        QSKIP("the C library's locale is not in question in this run");
    }
    QCOMPARE(QString::fromUtf8(std::localeconv()->decimal_point), m_cLibrarySeparator);
}

void LocaleSeparatorTest::calculate_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");  // empty for a refusal
    QTest::newRow("the locale's") << "0" + m_separator + "975"
                                  << "     z = 1" + m_separator + "95996398";
    QTest::newRow("the locale's, tail") << "0" + m_separator + "025"
                                        << "     z = -1" + m_separator + "95996398";
    QTest::newRow("the other") << "0" + m_otherSeparator + "975" << QString();
    // U+066B, the separator of Arabic-Indic digits, never goes with Latin ones.
    QTest::newRow("arabic") << "0٫975" << QString();
}

void LocaleSeparatorTest::calculate() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    TForm1 form;
    form.show();
    const QString before = form.MsgLabel->text();
    const Calculation done = TypeAndCalculate(form, typed);
    if (shown.isEmpty()) {
        QCOMPARE(done.boxes, 1);
        QCOMPARE(done.boxText, QString::fromUtf8(normq::kInvalidInputMessage));
        QCOMPARE(done.label, before);
    } else {
        QCOMPARE(done.boxes, 0);
        QCOMPARE(done.label, shown);
    }
}

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    TApplication::StartUp();
    LocaleSeparatorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "locale_separator_test.moc"
