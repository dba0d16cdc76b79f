// Standard input as typed texts, one a line, however its reads cut the lines.
#pragma once

#include <string_view>

namespace normq::cli {

class Answering;

// Reads standard input (as input_text.h gives it) to its end, or until `answering` says the
// program must end, and gives it each line without its line end: LF, CR LF or CR alone, a CR LF
// cut between reads still one. The whole lines of each read are queued and answered before the
// next read, so that a line typed by hand is answered at once; a line cut by the end of a read is
// fed to the conversion piece by piece, so that no line is ever held whole. False after a read
// error, which it reported; the line being read is then left unanswered. Throws std::bad_alloc
// when its buffers cannot be had.
bool AnswerStandardInput(Answering& answering, std::string_view separator);

}  // namespace normq::cli
