#include "ui/main_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include "command/calc_command.h"
#include "text/decimal_separator.h"
#include "ui_main_form.h"

namespace {

// A .ui font holds points only, so the layout keeps each pixel size in a fontPixelSize property
// and this applies it: the window before its controls, so that a control without one of its own
// inherits the window's.
void ApplyFontPixelSizes(QWidget* form) {
    QList<QWidget*> widgets = form->findChildren<QWidget*>();
    widgets.prepend(form);
    for (QWidget* widget : widgets) {
        const QVariant pixelSize = widget->property("fontPixelSize");
        if (pixelSize.isValid()) {
            QFont font = widget->font();
            font.setPixelSize(pixelSize.toInt());
            widget->setFont(font);
        }
    }
}

}  // namespace

TForm1::TForm1(QWidget* parent, const normq::NormalFunctions& functions)
    : QWidget(parent), m_ui(std::make_unique<Ui::TForm1>()), m_functions(functions) {
    m_ui->setupUi(this);
    MsgLabel = m_ui->MsgLabel;
    Label2 = m_ui->Label2;
    Edit1 = m_ui->Edit1;
    CalcButton = m_ui->CalcButton;
    CloseButton = m_ui->CloseButton;

    m_outerSize = size();
    ApplyFontPixelSizes(this);
    move(property("formPosition").toPoint());
    // The layout's label sizes fit the Windows face; the face drawn here has other widths.
    FitToCaption(MsgLabel);
    FitToCaption(Label2);
    Edit1->setFocus();

    connect(CalcButton, &QPushButton::clicked, this,
            TApplication::Guarded([this] { CalcButtonClick(); }));
    connect(CloseButton, &QPushButton::clicked, this,
            TApplication::Guarded([this] { CloseButtonClick(); }));
}

TForm1::~TForm1() = default;

void TForm1::CalcButtonClick() {
    const normq::CalcOutcome outcome = normq::Calculate(
        Edit1->text().toStdString(), normq::DecimalSeparator(), m_frontEnd, m_functions);
    const std::string shown = normq::ShownText(outcome);
    if (outcome.accepted) {
        SetCaption(MsgLabel, QString::fromStdString(shown));
    } else {
        TApplication::ShowMessageBox(QString::fromStdString(shown));
    }
}

void TForm1::CloseButtonClick() { close(); }

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FitFrameInsideOuterSize();
}

void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A window manager frames the window after it is shown and then moves the client area.
    FitFrameInsideOuterSize();
}

void TForm1::SetCaption(QLabel* label, const QString& caption) {
    label->setText(caption);
    FitToCaption(label);
}

void TForm1::FitToCaption(QLabel* label) { label->resize(label->sizeHint()); }

void TForm1::FitFrameInsideOuterSize() {
    const QWindow* window = windowHandle();
    if (m_frameFitted || window == nullptr) {
        return;
    }
    const QMargins frame = window->frameMargins();
    if (frame.isNull()) {
        return;  // no frame (yet): the client area is the outer size
    }
    m_frameFitted = true;
    resize(m_outerSize.shrunkBy(frame));
}
