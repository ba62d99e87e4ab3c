#pragma once

// Rows that several pages are made of: a titled switch, a titled slider with its number, and the
// in-panel link.

#include <QString>
#include <functional>

#include "ui/layout.h"

namespace pelm::pages {

// A title, then the switch at the far end; 28 points high, and the whole row shows `hint` as its tip.
layout::Item SwitchRow(const QString& title, Watch<bool> on, std::function<void(bool)> action,
                       const QString& hint);

// A title in a column `titleWidth` wide, a slider over `minimum` to `maximum`, and its number in a box
// `boxWidth` wide; 28 points high. Screen readers hear the slider by the title, with `spoken` as its
// value; the title and the box are passed over.
struct SliderRow {
    QString title;
    Watch<double> value;
    double minimum = 0;
    double maximum = 100;
    std::function<void(double)> action;
    Watch<QString> shown;   // the box's text
    Watch<QString> spoken;  // the slider's value read aloud
    double titleWidth = 110;
    double boxWidth = 34;
    double keyStep = 1;
    operator layout::Item() const;
};

// An in-panel link: underlined small text in the soft ink.
layout::Link PageLink(QString title, std::function<void()> action, const QString& hint = {});

}  // namespace pelm::pages
