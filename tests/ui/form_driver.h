// Test support: drives the window as its user would: types into Edit1, clicks "計　算" and reports
// what the window showed, message box included.
#pragma once

#include <QString>

class TForm1;

namespace normq::testing {

// What one calculation did to the window: the label afterwards and the boxes it opened.
struct Calculation {
    QString label;
    QString edit;
    int boxes = 0;
    QString boxText;
    QString boxTitle;
    bool onlyOk = false;  // the box had exactly one button, OK, and nothing but its text
};

// Clicks "計　算" with whatever Edit1 holds.
Calculation Calculate(TForm1& form);
// Types `typed` into Edit1 as the user would and clicks "計　算".
Calculation TypeAndCalculate(TForm1& form, const QString& typed);

}  // namespace normq::testing
