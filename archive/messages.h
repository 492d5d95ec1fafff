// The engine's numbered messages. OnError receives the id; the texts are the
// engine's own and stay exactly as they are.
#pragma once

namespace archive {

// Text of message `id`; empty for an id the table does not hold.
const char* MessageText(int id);

// Ids the engine and its readers use by name (the table holds more).
enum MessageId : int {
  msgBadFileHeader = 25110,
  msgBadBlock = 25111,
  msgBadHuffmanCode = 25120,
  msgInvalidCode = 25121,
  msgNoBeginLine = 25123,
  msgIncorrectBits = 25134,
  msgBrokenVolumeChain = 25135,
  msgWriteError = 25136,
  msgCloseError = 25138,
  msgIncompleteCodeSet = 25139,
  msgCorruptInput = 25140,
  msgCreateDirError = 25150,
  msgCrcFailed = 25151,
  msgInvalidDecodeTree = 25152,
  msgDecompressionError = 25153,
  msgNotEnoughSpace = 25156,
  msgDiskFull = 25160,
  msgNotAccessible = 25170,
  msgWriteProtected = 25171,
  msgEofNotFound = 25172,
  msgUnexpectedEof = 25176,
  msgEolNotFound = 25178,
  msgSameInputOutput = 25191,
  msgFileNotFound = 25192,
  msgOpenError = 25235,
  msgReadError = 25236,
  msgCreateError = 25237,
  msgHeaderCrcError = 25238,
  msgUnsupportedArcType = 25243,
  msgInvalidFileName = 25244,
  msgLineBeforeBegin = 25241,
  msgMaxVolumes = 25251,
  msgOutOfMemory = 25253,
  msgUnrarNotFound = 25260,
  msgCabinetNotFound = 25261,
  msgAceNotFound = 25262,
  msgMultiPartGzip = 25264,
  msgEventNotAssigned = 25270,
  msgPasswordProtected = 25290,
  msgAmbiguousTree = 25293,
  msgStackOverflow = 25298,
  msgUnsupportedMethod = 25326,
  msgUnknownFileType = 25327,
  msgVersionError = 25402,
  msgUserCanceled = 25443,
  msgInvalidPassword = 26517,
  msgPasswordFailed = 26522,
  msgSkippedFile = 26800,
};

}  // namespace archive
