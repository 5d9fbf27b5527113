/*
 * Gathers a box's text, font name and size and the margins into one print job, and reduces the
 * printer's outcome to a bool.
 */
#include "shell/print.h"

#include "platform/messages.h"
#include "platform/printing.h"

namespace marquill {

bool PRINT_RichTextBox(const platform::RichTextBox& box, int left, int top, int right, int bottom) {
  const platform::TextFont font = box.Font();
  platform::PrintJob job;
  job.Text = box.Text();
  job.FontName = font.Name;
  job.FontPoints = font.Points;
  job.LeftTwips = left;
  job.TopTwips = top;
  job.RightTwips = right;
  job.BottomTwips = bottom;
  const platform::PrintResult result = platform::Printing().Print(job);
  // A failure's description is shown; other outcomes reach the last comparison without a message.
  if (result.Outcome == platform::PrintOutcome::Failed) {
    platform::MsgBox(result.Failure);
    return false;
  }
  return result.Outcome == platform::PrintOutcome::Printed;
}

}  // namespace marquill
