// A bare Qt Widgets window with the calculator's widgets, texts and geometry, in Qt's default
// fonts: the start-up baseline.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget form;
    form.setWindowTitle("Form1");
    form.resize(529, 311);
    auto* message =
        new QLabel(QStringLiteral("pに値を設定して計算ボタンをクリックして下さい"), &form);
    message->setGeometry(88, 56, 375, 19);
    auto* edit = new QLineEdit(&form);
    edit->setGeometry(160, 120, 121, 27);
    auto* label = new QLabel(QStringLiteral("p = "), &form);
    label->setGeometry(128, 120, 31, 19);
    auto* calc = new QPushButton(QStringLiteral("計　算"), &form);
    calc->setGeometry(104, 192, 75, 25);
    auto* close = new QPushButton(QStringLiteral("閉じる"), &form);
    close->setGeometry(320, 192, 75, 25);
    form.show();
    return QApplication::exec();
}
