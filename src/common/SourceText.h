#pragma once

// Marks a text a person sees where it is defined. The text is the system's own (Chinese, as the
// program has always shown it) and stays the source string of the desktop's translation
// system: a window shows it through Translated() (qt/Translation.h) in `context`, the window's
// class ("solvane::CKeyMap"). Each mark is the literal itself, as UTF-8 or as UTF-16, so the
// rules that compare or store these texts see exactly what they always saw.
//
// lupdate reads the marks as QT_TRANSLATE_NOOP (translations/CMakeLists.txt names them), which
// is why the context and the text must be plain string literals.
#define SOLVANE_TR_NOOP(context, text) text
#define SOLVANE_TR_NOOP16(context, text) u"" text
