#pragma once
// What makes the design's windows whole on this platform, for every window the
// program shows:
// - A control whose text needs more room in the platform's font than the design
//   gave it grows to the right; what stands to its right in the same frame moves
//   over so nothing covers it, and its frame and window grow to hold it.  Lists
//   filled after the window opens and captions changed while it is open are
//   fitted again.  Nothing ever shrinks.  A list fitted to every entry it may
//   come to hold (ReserveListTexts) keeps the window at the one size it opened
//   with.
// - Moving and growing keep the design's gaps: no control over a frame's border
//   or title (the frame's controls move down and right off them), a frame's
//   controls as far below its title and above its bottom line as the design put
//   them, however much room the platform's title and lines take, what stood
//   below a control that grew taller moves down with it, and a label's text keeps
//   kLabelGap from the control beside it.  Every frame's title begins alike,
//   whether or not its caption begins with a blank.
// - A widened window keeps the edges its design lines up, read from the design's
//   places (form_design.h): controls whose right edges the design lines up end
//   together, and what it puts at the right of a frame, page or window keeps the
//   design's margin from that edge as the edge moves, so that the margins stay
//   alike on both sides (equal, where the design gives both sides alike within
//   a pixel or two).  A button keeps its size and moves, taking along the
//   buttons the design puts beside it (OK beside Cancel); anything else
//   stretches.  What the design centres stays centred: a control alone in its
//   row, or a row of buttons, moved as one so that their gaps stay the design's.
// - The line a text box, list or grid (any control's own frame) draws round
//   itself stands on the outermost pixels of the screen that the control
//   covers, through a style the fitting gives the application: where the
//   desktop scales windows by a fraction, every side of it shows wherever the
//   control stands and however large its window is.
// - A window opens centred over its owner's window, an ownerless one centred on
//   the screen, always wholly on the screen, at the size it shows (a message box
//   takes its size only as it is shown).  One that must grow once it is open is
//   centred again.
// Controls placed by a layout are left to it.

#include <QComboBox>
#include <QStringList>
#include <QWidget>

namespace marquill::platform::qt {

// The least room between a label's text and the control beside it.
inline constexpr int kLabelGap = 4;

// The width the control needs to show its whole text (its caption, its longest
// list entry, or reserved text, its tabs), or 0 where it shows none.
int TextWidthNeeded(const QWidget* control);

// Entries the list may come to hold once its window is open (filled as the user
// chooses elsewhere): it is fitted to them as well from the first, so that the
// window need not grow later.
void ReserveListTexts(QComboBox* list, const QStringList& texts);

// Fits the window's controls to their texts now.
void FitWindowToText(QWidget* window);

// The window a window opened now belongs over: the active one or, for the
// moment after a box closed before the desktop gives the focus back, the modal
// window on top.  Null where there is neither.
QWidget* ActiveOwner();

// Centres the window over its owner's window, or over the screen, and keeps it
// wholly on the screen.
void CentreOverOwner(QWidget* window);

// Fits and centres every window of the application as it is shown, from now on,
// and makes the application's style draw frames' lines whole.
void InstallWindowFitting();

}  // namespace marquill::platform::qt
