"""The text files the archives ship: their line ends and byte order marks,
and the plain text made from the Markdown (README.txt, CHANGELOG.txt):
no Markdown left, lines of at most 80 characters, the headers underlined,
and no sentence that lost what its code marks held."""
import os
import re

BOM = b"\xef\xbb\xbf"
WIDTH = 80


def _bytes(path):
    with open(path, "rb") as f:
        return f.read()


def text_of(path):
    """The text of PATH, whatever its line ends and byte order mark."""
    data = _bytes(path)
    return data.removeprefix(BOM).replace(b"\r", b"").decode("utf-8", "replace")


def one_line(path):
    """The text as one line, however its lines break."""
    return re.sub(" +", " ", text_of(path).replace("\n", " "))


def texts_in(folder):
    """The text files of FOLDER and below, those without a NUL byte; seeds for
    the fuzzers are bytes, not text."""
    found = []
    for top, dirs, files in os.walk(folder):
        dirs.sort()
        if "/fuzz/corpus" in top.replace(os.sep, "/") + "/":
            continue
        found += [os.path.join(top, f) for f in sorted(files) if b"\0" not in _bytes(os.path.join(top, f))]
    return found


def windows_text(*paths):
    """CRLF at the end of every line, and a byte order mark exactly when the
    text holds non-ASCII: Notepad as it was before Windows 10 reads UTF-8
    without one as the ANSI code page, and sha256sum -c would take one for
    part of a file's name."""
    problems = []
    for path in paths:
        data = _bytes(path)
        bom = data.startswith(BOM)
        beyond = any(b > 127 for b in data.removeprefix(BOM))
        if bom != beyond:
            problems.append(f"{path}: byte order mark {str(bom).lower()}, but non-ASCII {str(beyond).lower()}")
        lines = data.split(b"\n")
        bare = sum(1 for line in lines[:-1] if not line.endswith(b"\r")) + (1 if lines[-1] else 0)
        if bare:
            problems.append(f"{path}: {bare} lines not ended by CRLF")
    return problems


def linux_text(*paths):
    """Neither a CR nor a byte order mark."""
    problems = []
    for path in paths:
        data = _bytes(path)
        if b"\r" in data:
            problems.append(f"{path}: CR in a Linux text")
        if data.startswith(BOM):
            problems.append(f"{path}: a byte order mark in a Linux text")
    return problems


def no_cr(*paths):
    """LF line ends alone; a test's byte order mark is its fixture."""
    return [f"{p}: CR in a text of LF line ends" for p in paths if b"\r" in _bytes(p)]


def text_files(kind, *folders):
    """Every text file of FOLDERS as KIND (windows, linux or source) wants it."""
    check = {"windows": windows_text, "linux": linux_text, "source": no_cr}[kind]
    problems = []
    for folder in folders:
        found = texts_in(folder)
        if not found:
            problems.append(f"{folder}: no text files")
        problems += check(*found)
    return problems


def same_text(a, b):
    """A holds B's text, whatever its line ends and byte order mark."""
    return [] if text_of(a) == _bytes(b).decode("utf-8", "replace") else [f"{a} does not hold the text of {b}"]


# Strong emphasis opens with ** before a letter: C's VarDef** def is code.
MARKDOWN = re.compile(r"^ *\||\| *$|`|^#|^```|^~~~|\*\*(?=[^\s*])|\]\(")


# A list item's mark and the blanks after it ("-   ", "12. ").
ITEM = re.compile(r"^ *(?:[-*+]|[0-9]+[.)]) +")


def running_text(lines):
    """(number, line) of each line of paragraphs and list items, without
    the indent and the item's mark: not the tables and code blocks, whose
    blanks align columns. A block of lines between blank ones (or a
    header's rule) is running text when its first line starts at the margin
    or with an item's mark."""
    prose, after_blank = False, True
    for n, line in enumerate(lines, 1):
        if not line.strip(" =-"):
            after_blank = True
            continue
        if after_blank:
            prose = not line.startswith(" ") or bool(ITEM.match(line))
        after_blank = False
        if prose:
            yield n, ITEM.sub("", line).strip()


def plain_text(path):
    """No Markdown (table rows, backticks, # headers, fences, strong
    emphasis, links), lines of at most 80 characters, and code that reads
    as typed: no run of blanks inside a sentence (a code span's line break
    and indent) and no double quote in double quotes. A pipe
    inside a line is text (zelhost | tee log), and so is a pointer to a
    pointer (VarDef** def)."""
    lines = text_of(path).split("\n")
    problems = []
    marked = [f"{n}:{line}" for n, line in enumerate(lines, 1) if MARKDOWN.search(line)]
    if marked:
        problems.append(f"{path}: Markdown syntax: " + "; ".join(marked[:5]))
    wide = [f"{n}: {len(line)} characters" for n, line in enumerate(lines, 1) if len(line) > WIDTH]
    if wide:
        problems.append(f"{path}: lines wider than {WIDTH} columns: " + "; ".join(wide[:5]))
    gaps = [f"{n}:{line}" for n, line in running_text(lines) if "  " in line]
    if gaps:
        problems.append(f"{path}: a run of blanks inside a sentence: " + "; ".join(gaps[:5]))
    tripled = [f"{n}:{line}" for n, line in enumerate(lines, 1) if '"""' in line]
    if tripled:
        problems.append(f"{path}: a quote in quotes: " + "; ".join(tripled[:5]))
    return problems


def readme_top(path, version):
    """The version in the first line, the commit in the second."""
    lines = text_of(path).split("\n") + [""]
    problems = []
    if f"zeltext {version}: " not in lines[0]:
        problems.append(f"{path}: the first line does not name zeltext {version}")
    if not re.search(r"commit [0-9a-f]{40}", lines[1]):
        problems.append(f"{path}: the second line names no commit")
    return problems


def titles_of(markdown):
    """The headers of a Markdown file, without their code marks."""
    return {m.group(1).replace("`", "") for m in re.finditer(r"^#{1,6} (.*)$", text_of(markdown), re.M)}


def readme_headers(path, markdown):
    """Each header of MARKDOWN that the text holds is underlined by a rule
    of its length, = or -."""
    titles = titles_of(markdown)
    lines = text_of(path).split("\n")
    seen = 0
    bad = []
    for line, rule in zip(lines, lines[1:] + [""]):
        if line in titles:
            seen += 1
            if rule not in ("=" * len(line), "-" * len(line)):
                bad.append(f"[{line}]")
    if not seen:
        return [f"{path}: none of the headers of {markdown}"]
    return [f"{path}: headers not underlined: {' '.join(bad)}"] if bad else []


REFERENCE = ("User5(name, count)", "User6(source, name)", "1024", "1025", "32768", "When a call goes wrong")


def carries_reference(path):
    """The script writer's reference, so that a README that sends its reader
    to what is documented holds it: both functions and their limits."""
    text = text_of(path)
    return [f"{path} lacks the reference for script writers: no [{said}]" for said in REFERENCE if said not in text]


# Sentences as pandoc leaves them when code marks held their meaning: empty
# parentheses, one opening or closing on a comma, a lone sign between two
# words, after a word at the end of a clause, or after a parenthesis.
_SIGN = r'(?:[^\w\s"]|_)'
BROKEN = (
    r"(?:^|\W)\( ?\)",
    r"\( ?[,;:]",
    r"[,;:] ?\)",
    r" (?:after|before|with|by|at|is) " + _SIGN + r"{1,3} (?:and|or|is|are|the|a|each|to)[ ,.;]",
    r" (?:after|before|with|by|at) " + _SIGN + r"{1,3}[.,;]",
    r'\( ?(?:[^\w\s"()-]|_){1,3} [^\W\d_]',
)


def whole_sentences(path):
    """No sentence that lost a mark with the Markdown's code marks."""
    text = one_line(path)
    problems = []
    for pattern in BROKEN:
        found = re.search(".{0,30}" + pattern + ".{0,10}", text)
        if found:
            problems.append(f"{path}: a sentence without what its marks held: {found.group(0)}")
    return problems


def opens_with(path, sentence):
    """The paragraph after the version lines holds SENTENCE, however the
    lines break."""
    lines = text_of(path).split("\n")[3:]
    paragraph = []
    for line in lines:
        if not line.strip():
            break
        paragraph.append(line)
    if sentence not in re.sub(" +", " ", " ".join(paragraph)):
        return [f"{path} does not open with: {sentence}"]
    return []


def holds(path, *texts):
    """What a text must say, however its lines break."""
    text = one_line(path)
    return [f"{path} does not say: {t}" for t in texts if t not in text]


def lacks(path, *texts):
    """What a text must not say."""
    text = one_line(path)
    return [f"{path} says: {t}" for t in texts if t in text]
