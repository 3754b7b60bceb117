// Names the fields of a form for assistive tools by the texts the operator reads around them.
// Qt names a field by a label only where the label is its buddy, and forms built in code set
// none; a field of a table has no label of its own, only its row's and its column's.
#pragma once

#include <QString>

class QGridLayout;
class QLabel;
class QWidget;

class CFieldNames
{
public:
    // Each field of the form and its parts that has no name yet is named by the last label
    // before it in its row; a row nested in a row counts as part of it. A label right before
    // the field becomes its buddy unless it has one; a label further back lends its text.
    static void byLabels(QWidget* form);
    // A grid laid out as a table, with headings in its first row and a label leading each
    // further row: each field below a heading is named "row, heading". A field with no heading
    // above it is left to byLabels.
    static void byRowAndHeading(QGridLayout* table);
    // The name a label gives its field: its text as it reads, without the colon that ends it in
    // a form ("Device Name:" names "Device Name").
    static QString labelName(const QLabel* label);
};
