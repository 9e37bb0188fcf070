#!/usr/bin/env bash
# Installs what the art tools need (not needed to build, test or play the game):
# Blender for the models, and NumPy for the sound and texture generators and for
# Blender's glTF exporter. Only what is missing is installed.
set -euo pipefail
exec bash "$(dirname "$0")/../scripts/install-deps.sh" blender python3 python3-numpy
