// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QByteArray>
#include <QString>

// How the record files hold the record. eq.txt holds the score (its decimal
// digits) and neq.txt the holder's name, each as one line of text ended by
// CR LF on every system, at most maxRecordBytes (1 KiB) with its line end; an
// empty file means that there is no record yet. The text is in the encoding
// of QString::toLocal8Bit(): on Linux that is UTF-8 whatever the locale (Qt 6
// takes every Unix system to be UTF-8), on Windows the system's ANSI code
// page (Windows-1252 on an Italian Windows), in which a character the code
// page lacks cannot be saved as it is.

namespace metrolle {

// The most a record file holds: the game writes no longer line, its line end
// included, and reads no more than this.
inline constexpr qsizetype maxRecordBytes = 1024;

// Ends every line the game writes.
inline constexpr char recordLineEnd[] = "\r\n";

// The score's file as a save writes it.
QByteArray scoreLine(int score);

// The name's file as a save writes it: one line of at most maxRecordBytes, line
// breaks in the name made blanks, a longer name cut between two characters as
// the eye sees them (a flag, an accented letter, a family of emoji stay whole).
QByteArray holderLine(const QString &holder);

// Whether the bytes end as every line the game writes ends.
bool endsAsWritten(const QByteArray &bytes);

// The record files' bytes as text.
QString recordText(const QByteArray &bytes);

// What the record shows of a file's bytes: the first line, its line end kept.
QString shownLine(const QByteArray &bytes);

// The number at the start of a text: "." as decimal separator, blanks, tabs
// and line feeds skipped wherever they stand, 0 when there is none.
double recordValue(const QString &text);

} // namespace metrolle
