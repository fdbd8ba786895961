#!/usr/bin/env bash
# Installs what is missing, builds and installs Quillomb into PREFIX (default /usr/local).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages
install_release
