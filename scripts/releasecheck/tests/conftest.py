# The cases import the checks as the scripts run them: releasecheck from
# scripts/, whichever folder pytest starts in.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
