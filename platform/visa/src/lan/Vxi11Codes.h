// Numbers of the VXI-11 protocol that both ends use: operation flags, read
// end reasons and error codes.
#pragma once

namespace visasim::vxi11 {

// Device_Flags
inline constexpr long kWaitLock = 0x01;
inline constexpr long kEnd = 0x08;
inline constexpr long kTermCharSet = 0x80;

// Device_ReadResp reasons
inline constexpr long kReasonRequestCount = 0x01;
inline constexpr long kReasonTermChar = 0x02;
inline constexpr long kReasonEnd = 0x04;

// Device_ErrorCode
inline constexpr long kNoError = 0;
inline constexpr long kSyntaxError = 1;
inline constexpr long kDeviceNotAccessible = 3;
inline constexpr long kInvalidLinkId = 4;
inline constexpr long kParameterError = 5;
inline constexpr long kChannelNotEstablished = 6;
inline constexpr long kOperationNotSupported = 8;
inline constexpr long kOutOfResources = 9;
inline constexpr long kDeviceLocked = 11;
inline constexpr long kNoLockHeld = 12;
inline constexpr long kIoTimeout = 15;
inline constexpr long kIoError = 17;
inline constexpr long kInvalidAddress = 21;
inline constexpr long kAbort = 23;
inline constexpr long kChannelAlreadyEstablished = 29;

}  // namespace visasim::vxi11
