#pragma once
// The label file read when the command line names none, and always by the
// non-live module.
inline constexpr char kDefaultLabelFile[] = "cvr7316.lbl";
