#!/bin/sh
# pyvisa's packaged test suite (pyvisa.testsuite) run by pytest with our
# library as the VISA library (PYVISA_LIBRARY). Usage: pyvisa_testsuite.sh
# <path of libvisa.so> [--sanitized]. Exit 77 (skipped) without pytest or
# pyvisa, or for a sanitized library; pytest's summary line gives the counts.
lib=$1
if [ "$2" = "--sanitized" ]; then
  echo "pyvisa_testsuite: the library is built with a sanitizer; skipped"
  exit 77
fi
if ! /usr/bin/python3 -c "import pytest, pyvisa.testsuite" 2>/dev/null; then
  echo "pyvisa_testsuite: this Python lacks pytest or pyvisa (python3-pytest, python3-pyvisa); skipped"
  exit 77
fi
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
PYVISA_LIBRARY=$lib exec /usr/bin/python3 -m pytest -q -rs -p no:cacheprovider --pyargs pyvisa.testsuite
