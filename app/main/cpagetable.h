// The program's page table: which class builds each page of the page factory and each function
// of the device configuration window. It is the one place that knows every page class, so the
// shell's factory and the configuration window depend on no page folder.
#pragma once

class CPageTable
{
public:
    // Hands the table to the page factory and the configuration window; the start-up calls it
    // before the first page. A second call changes nothing.
    static void install();
};
