"""The checks of what is built and shipped.

Each check is a plain function of a module here: it takes paths (and the
figures it holds them to) and returns a list of what is wrong, each item a
sentence a person can act on; an empty list means the artifact holds. The
release check is one pytest session (pytest.ini at the top): the cases
under tests/ feed each check broken artifacts, then release/ makes the
release and holds each of its artifacts to the checks, a test each. CTest's
tests call single checks as python3 -m releasecheck MODULE.FUNCTION ARG...

Debian's python3 runs them (/usr/bin/python3), with the standard library and
Debian's packages only (python3-pefile, python3-pyelftools, python3-pytest).
"""
