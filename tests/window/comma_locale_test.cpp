// The window in a comma locale (run with LC_ALL=de_DE.UTF-8): the separator read at start-up
// decides which texts are numbers and how the result is written.
#include <QLabel>
#include <QTest>
#include <memory>

#include "command/calc_command.h"
#include "platform/decimal_separator.h"
#include "tests/window/form_driver.h"
#include "ui/application.h"
#include "ui/main_form.h"

using normq::testing::Calculation;
using normq::testing::TypeAndCalculate;

class CommaLocaleTest : public QObject {
    Q_OBJECT

private slots:
    void separatorComesFromTheLocale();
    void calculate_data();
    void calculate();
};

// Checks the separator read at start-up directly, so a wrong locale shows here and not only as
// failing calculate rows.
void CommaLocaleTest::separatorComesFromTheLocale() {
    QCOMPARE(QString::fromStdString(normq::DecimalSeparator()), ",");
}

void CommaLocaleTest::calculate_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");  // empty for a refusal
    QTest::newRow("comma") << "0,975"
                           << "     z = 1,95996398";
    QTest::newRow("comma, tail") << "0,025"
                                 << "     z = -1,95996398";
    // In a comma locale the point form is refused, so this row expects one message box and an
    // unchanged label.
    QTest::newRow("point") << "0.975"
                           << "";
}

void CommaLocaleTest::calculate() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    TForm1 form;
    form.show();
    // Read before the calculation, so that a refusal can be shown to leave the label as it was.
    const QString before = form.MsgLabel->text();
    const Calculation done = TypeAndCalculate(form, typed);
    // An empty expected text picks the refusal branch. For example, "0.975" becomes "     z =
    // 1,95996398" with no box at all.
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
    // Called before any TForm1 is built, because the separator read at start-up decides which
    // texts count as numbers.
    TApplication::StartUp();
    CommaLocaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "comma_locale_test.moc"
