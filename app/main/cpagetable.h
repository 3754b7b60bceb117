// The program's page table: which class builds each page of the page factory. It is the one
// place that knows every page class, so the shell's factory depends on no page folder.
#pragma once

class CPageTable
{
public:
    // Hands the table to the page factory; the start-up calls it before the first page.
    static void install();
};
